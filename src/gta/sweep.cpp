#include "gta/sweep.h"
