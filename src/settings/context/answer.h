// Answering a request of the settings window from its files: the path made
// a key, a missing key answered by the page, the content type by the
// file's extension and, for a page, the security policy with the script
// hashes added. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/context/embedded_files.h"

namespace tw::settings {

struct PageAnswer {
  std::string body;
  std::string_view content_type{};
  std::optional<std::string> content_security_policy{};  // pages only
};

// The answer to a request for `path` (the request target's path, still
// percent-encoded); none when not even the page is there.
std::optional<PageAnswer> answer_request(const FileSource& files, std::string_view path,
                                         std::string_view policy);

// `policy` with `hashes` added to its script-src directive ('self' first
// when the directive is made or lacks it).
std::string policy_with_hashes(std::string_view policy,
                               const std::vector<std::string_view>& hashes);

}  // namespace tw::settings
