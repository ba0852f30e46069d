// The settings text: anything is either refused with a reason or read whole; what is read
// writes out as the one text of those values, which reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/prefs/SettingsText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(FuzzSupport::Text(data, size));
    SettingsValues values;
    std::string reason;
    if (!ParseSettingsText(text, values, reason)) {
        if (reason.empty()) FuzzSupport::Fail("a refusal without a reason", "", text);
        if (!values.empty()) FuzzSupport::Fail("a refused text left values behind", "", text);
        return 0;
    }
    std::string once = SettingsText(values);
    SettingsValues again;
    if (!ParseSettingsText(once, again, reason)) FuzzSupport::Fail("written settings do not read again", once, reason);
    if (again != values) FuzzSupport::Fail("written settings read back as other values", once, SettingsText(again));
    if (SettingsText(again) != once) FuzzSupport::Fail("written settings write out differently", once, SettingsText(again));
    return 0;
}
