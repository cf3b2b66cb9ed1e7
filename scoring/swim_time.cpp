#include "swim_time.h"
