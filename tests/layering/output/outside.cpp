// An include of a header of the tree outside the five folders, which the check refuses.
#include "tools/helper.h"
