#include "checkrun/resultfiles.h"

#include "platform/runtime.h"
#include "platform/sjis.h"
#include "shared/settings.h"

namespace checkrun {

std::string QuoteArgument(const std::string& text)
{
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        // A double-byte character goes whole: its second byte may look like
        // a backslash, and the reader does not take it for one.
        if (platform::sjis::isLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size())
            out += text[i++];
        out += text[i];
    }
    // Backslashes before the closing quote must not escape it.
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

platform::ShellRequest EditorRequest(const std::string& fileName, const std::string& editorMode,
                                     const std::string& editorPath, const std::string& startDir)
{
    platform::ShellRequest r;
    r.showMode = platform::SW_SHOW;
    if (editorMode == shared::keys::kanrenzuke) {
        r.file = fileName;
        r.target = platform::ShellTarget::Document;
        return r;
    }
    r.target = platform::ShellTarget::Program;
    r.file = platform::extractFileName(editorPath);
    r.folder = platform::extractFileDir(editorPath);
    r.parameters = QuoteArgument(startDir + "/" + fileName);
    return r;
}

} // namespace checkrun
