/*
 * Wraps a writer as a LineSink; the captured file must outlive it.
 */
#include "checkrun/linesink.h"

namespace checkrun {

LineSink LinesTo(platform::SafeTextWriter& file)
{
    return [&file](std::initializer_list<std::string_view> parts) { file.writeLine(parts); };
}

} // namespace checkrun
