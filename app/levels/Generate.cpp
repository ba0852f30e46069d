#include "Generate.h"

int RunGenerate(const std::vector<std::string>&, const std::filesystem::path&, const std::vector<std::string>&,
                std::ostream&, std::ostream& err) {
    err << "rootswing-levels generate: not available in this build\n";
    return 2;
}
