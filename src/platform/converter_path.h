#pragma once

#include <QString>

namespace tavrik {

// Full path of the document converter: the program file "pandoc" ("pandoc.exe"
// on Windows) in the directory of the running executable.
QString converterPath();

// Tests point the import at a directory of their own; an empty string goes
// back to the executable's directory.
void setConverterDirectoryForTesting(const QString &directory);

} // namespace tavrik
