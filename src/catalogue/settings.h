#pragma once
// The program's one setting, the catalogue password, kept in the user's settings file. It is never
// built in, and nothing here logs or shows it.
#include <QString>

namespace catalogue {

// The user's settings file (an INI file in the user's configuration folder).
QString settingsFile();

// The catalogue password: what follows "password=" in the [catalogue] section, exactly as it stands
// (no escapes), without the blanks at its ends; written in double quotes, it is what stands between
// them. Empty when none is set. A settings file that does not exist yet is created, readable by its
// owner only, with an empty entry for the user to fill in.
QString cataloguePassword();

// Whether the settings file holds a password and others than its owner may read it.
bool settingsReadableByOthers();

} // namespace catalogue
