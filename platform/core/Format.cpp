/*
 * Builds the result in one left-to-right pass over the format, so a "{0}" inside the inserted
 * argument is not expanded again.
 */
#include "Format.h"

std::string Format(std::string_view format, std::string_view arg0) {
    std::string out;
    out.reserve(format.size() + arg0.size());
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out.append(arg0);
            i += 3;
        } else {
            out.push_back(format[i++]);
        }
    }
    return out;
}

std::string Format(std::string_view format, int arg0) { return Format(format, std::to_string(arg0)); }
