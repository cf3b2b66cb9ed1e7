#include "results_log.h"
