// Opens the module's forms one after the other, with data in them, for the gallery and for the test of every form.
#pragma once

#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/form.h"

namespace pelmora {

/// Every registered form that can be shown by itself, which bases and the module's main window cannot.
std::vector<const TClass*> ShowableForms();

/// Shows a new form of the class: a report with its query run, a document with the last one stored.
Owned<TForm> ShowWithData(const TClass& form_class, Connection& database);

}  // namespace pelmora
