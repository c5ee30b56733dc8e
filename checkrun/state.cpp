#include "checkrun/state.h"
