#include "fftable/ff_table.h"
