// The order documents: the order form, the sign-off sheets, the 80 mm form, the sign-off note,
// the delivery note and the delivery list.
#pragma once

#include "print/printed_documents.h"
