#include "core/config/secret/sealed_text.h"

#include <sodium.h>

#include <vector>

namespace tw::secret {

namespace {
constexpr std::size_t kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kMacBytes = crypto_secretbox_MACBYTES;
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
static_assert(crypto_secretbox_KEYBYTES == kKeyBytes);
}  // namespace

bool is_sealed(std::string_view text) {
  return text.starts_with(kSealedPrefix);
}

Result<std::string> seal_text(std::string_view clear, const Key& key) {
  if (sodium_init() < 0) return fail(ErrorCode::kInternal, "the crypto library cannot start");
  std::vector<unsigned char> box(kNonceBytes + kMacBytes + clear.size());
  randombytes_buf(box.data(), kNonceBytes);
  crypto_secretbox_easy(box.data() + kNonceBytes,
                        reinterpret_cast<const unsigned char*>(clear.data()), clear.size(),
                        box.data(), key.data());
  std::string out(kSealedPrefix);
  const std::size_t prefix = out.size();
  out.resize(prefix + sodium_base64_encoded_len(box.size(), kVariant));
  sodium_bin2base64(out.data() + prefix, out.size() - prefix, box.data(), box.size(), kVariant);
  out.resize(out.size() - 1);  // the encoder's terminating NUL
  return out;
}

Result<std::string> open_sealed_text(std::string_view sealed, const Key& key) {
  if (sodium_init() < 0) return fail(ErrorCode::kInternal, "the crypto library cannot start");
  if (!is_sealed(sealed)) return fail(ErrorCode::kInvalidArgument, "not a sealed text");
  std::string_view b64 = sealed.substr(kSealedPrefix.size());
  std::vector<unsigned char> box(b64.size() / 4 * 3 + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, &end,
                        kVariant) != 0 ||
      end != b64.data() + b64.size()) {
    return fail(ErrorCode::kInvalidArgument, "sealed text is not valid Base64");
  }
  if (len < kNonceBytes + kMacBytes) {
    return fail(ErrorCode::kInvalidArgument, "sealed text is too short");
  }
  std::string clear(len - kNonceBytes - kMacBytes, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                 box.data() + kNonceBytes, len - kNonceBytes, box.data(),
                                 key.data()) != 0) {
    return fail(ErrorCode::kNotFound, "sealed text does not open under this key");
  }
  return clear;
}

}  // namespace tw::secret
