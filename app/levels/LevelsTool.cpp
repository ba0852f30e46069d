#include "LevelsTool.h"

namespace LevelsTool {
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    err << "rootswing-levels: usage: rootswing-levels check|solve|report|write|generate|show ...\n";
    return kExitBadUsage;
}
}  // namespace LevelsTool
