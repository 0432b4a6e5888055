#include "app/run_state.h"
