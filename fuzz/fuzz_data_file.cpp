// The data-file reader: any bytes are either refused with a message or read; what is read
// writes out as text that reads again and writes out the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/assets/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = FuzzSupport::Text(data, size);
    Json value;
    std::string error;
    if (!DataFile::Parse(text, "In.json", value, error)) {
        if (error.rfind("In.json", 0) != 0) FuzzSupport::Fail("a refusal that does not name the file", "In.json: ...", error);
        return 0;
    }
    if (!error.empty()) FuzzSupport::Fail("an error text on a read that succeeded", "", error);
    std::string once = DataFile::Format(value);
    Json again;
    if (!DataFile::Parse(once, "Again.json", again, error)) FuzzSupport::Fail("written text does not read again", once, error);
    std::string twice = DataFile::Format(again);
    if (twice != once) FuzzSupport::Fail("written text reads back as something else", once, twice);
    return 0;
}
