#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace services {

/// An access token the social network issued, as stored: only the token's digest is kept.
struct SocialTokenRecord {
    std::string userId;
    std::int64_t expiresAt = 0;  // Unix seconds
};

/// Where the social network keeps its tokens; the backend's storages provide it, so that every
/// process serving one database knows every token.
class ISocialTokenStore {
public:
    virtual ~ISocialTokenStore() = default;
    virtual void SaveSocialToken(const std::string& tokenDigest, const SocialTokenRecord& record) = 0;
    virtual std::optional<SocialTokenRecord> FindSocialToken(const std::string& tokenDigest) = 0;
    virtual void DeleteSocialToken(const std::string& tokenDigest) = 0;
};

}  // namespace services
