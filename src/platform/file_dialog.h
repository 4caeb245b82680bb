#pragma once

#include <QString>

#include <optional>

// The open-file dialog for a .docx: blocks until it closes. No value when the
// user cancelled; throws std::runtime_error when the dialog itself fails.
std::optional<QString> showDocxOpenDialog();
