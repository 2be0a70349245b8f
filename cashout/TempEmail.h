// The masked fake user id of the withdrawal ticker: two characters, four asterisks, one character, a webmail
// suffix and a space.
#pragma once

#include <array>
#include <string>

namespace engine {
class Random;
}

namespace Voltrel::CashOut {

class TempEmail {
public:
    static constexpr std::array<const char*, 8> emailEnd{"@gmail.com", "@yahoo.com", "@outlook.com", "@hotmail.com",
                                                         "@aol.com",   "@icloud.com", "@mail.com", "@gmx.com"};
    static constexpr const char* str = "0123456789abcdefghigklmnopqrstuvwxyzABCDEFGHIGKLMNOPQRSTUVWXYZ";

    explicit TempEmail(engine::Random& random);

    std::string UserID, Amount, Date, Share;

    // One random character by kind: 1 a digit, 2 lower case, 3 upper case, 4 a letter, 5 a digit or lower case,
    // 6 the same in upper case, 7 any in lower case, other any.
    std::string GetMix(int type);

private:
    engine::Random& _random;
};

}  // namespace Voltrel::CashOut
