#include "calculation.h"
