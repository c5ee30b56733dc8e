#pragma once
// Opening a result file in an editor. No widgets.
#include "platform/runtime.h"
#include "platform/shell.h"

#include <optional>
#include <string>

namespace checkrun {

// One argument as the Windows command-line rules read it back: in double
// quotes, an embedded quote as \" and the backslashes before a quote doubled.
// The text is the file system's bytes, quoted byte by byte, so that the
// shell's split gives them back unchanged whatever their encoding.
std::string QuoteArgument(const std::string& text);

// The shell call that opens a result file: by association for "kanrenzuke",
// else with the editor of the settings, started in its own folder and given
// the file's full path in startDir, in the file system's form as a command
// line takes it. None when the editor's path is too long to name a file: the
// shell could start nothing by it.
std::optional<platform::ShellRequest> EditorRequest(const std::string& fileName, const std::string& editorMode,
                                                    const std::string& editorPath, const platform::OsFolder& startDir);

} // namespace checkrun
