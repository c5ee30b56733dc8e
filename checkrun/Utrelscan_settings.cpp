#include "checkrun/Utrelscan.h"
