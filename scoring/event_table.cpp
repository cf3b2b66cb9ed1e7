#include "event_table.h"
