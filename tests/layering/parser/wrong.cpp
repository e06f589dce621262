// An include against the direction of the libraries, which the check must refuse.
#include "platform/platform.h"
