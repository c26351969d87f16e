// The document sheets: one layout family (title, header line, line table, footer) declared per
// kind of stock or money document, and the member documents.
#pragma once

#include "print/printed_documents.h"
