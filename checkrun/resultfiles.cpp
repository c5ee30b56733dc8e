/*
 * Builds the shell request that opens a result file, either through the file's association or with
 * the configured editor, which is given the file's full path quoted for the command line.
 */
#include "checkrun/resultfiles.h"

#include "platform/runtime.h"
#include "shared/settings.h"

namespace checkrun {

std::string QuoteArgument(const std::string& text)
{
    std::string out = "\"";
    // Backslashes are held back until the next byte shows whether they stand before a quote.
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // For the text a\"b: 'a' is copied, the backslash is held, then the quote gets 2 × 1 + 1 =
        // 3 backslashes before it, giving "a\\\"b".
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Backslashes before the closing quote must not escape it.
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

std::optional<platform::ShellRequest> EditorRequest(const std::string& fileName, const std::string& editorMode,
                                                    const std::string& editorPath, const platform::OsFolder& startDir)
{
    const bool association = editorMode == shared::keys::kanrenzuke;
    // Before any copy: the path may be as long as the settings line.
    if (!association && platform::beyondPathLimit(editorPath))
        return std::nullopt;
    platform::ShellRequest r;
    r.showMode = platform::SW_SHOW;
    if (association) {
        r.file = fileName;
        r.target = platform::ShellTarget::Document;
        return r;
    }
    r.target = platform::ShellTarget::Program;
    // The editor is started in its own folder, so the file it is given needs a full path.
    r.file = platform::extractFileName(editorPath);
    r.folder = platform::extractFileDir(editorPath);
    r.parameters = QuoteArgument(platform::pathIn(startDir, fileName));
    return r;
}

} // namespace checkrun
