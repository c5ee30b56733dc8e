#pragma once
// Where the lines of a result file go, each as the parts it is joined from,
// so that a long field is written from where it stands. No widgets.
#include "platform/textfile.h"

#include <functional>
#include <initializer_list>
#include <string_view>

namespace checkrun {

using LineSink = std::function<void(std::initializer_list<std::string_view> parts)>;

// A sink that writes each line to the file as its parts.
LineSink LinesTo(platform::SafeTextWriter& file);

} // namespace checkrun
