// Includes in the direction of the libraries, which the check must accept.
#include "output/project_file.h"
#include "parser/package_source.h"
#include "text/code_page.h"
#include <string>
