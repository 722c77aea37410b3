#pragma once
// Helpers shared by the test executables.
#include <QString>

namespace testsupport {

// Builds a lexicon from fixture text (the builder's input format) with our own builder.
// Returns the builder's exit code; its messages go to `errors` when given.
int buildLexicon(const QString& fixture, const QString& outputPath, QString* errors = nullptr);

// The folder of the running test executable, where the program looks for its files.
QString programFolder();

} // namespace testsupport
