#include "mainmenu/Ukankyo.h"
