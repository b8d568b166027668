// `inspect --json`: the facts of the listings as one JSON object, with keys
// that stay stable for scripts (documented in `tovakomf help inspect`).
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <string>

#include "model/project.h"
#include "model/source_list.h"
#include "omf/toolkit/omf_file_facts.h"

namespace tovak::host {

using Json = nlohmann::ordered_json;

Json OmfInspectionJson(const OmfInspection& inspection);

// An ADL file as the reader understood it.
Json AdlInspectionJson(const std::string& path, const Project& project, const SourceList& sources,
                       const std::vector<std::string>& warnings);

}  // namespace tovak::host
