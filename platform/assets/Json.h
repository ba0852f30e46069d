#pragma once
// The JSON value type of data files: objects keep their keys in file order, so dumps read
// in the order they were written and messages name keys in a stable order.
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
