/*
 * Checks Replaceable, one handler slot per owner type and signature, which code like Ask consults
 * before its own behaviour. Set replaces the handler outright. A Guard installs one for its scope
 * and restores the previous handler when it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Replaceable.h"

namespace {

struct Prompt;
using Answer = Replaceable<Prompt, std::string()>;
// Same owner, another step: a slot of its own.
using Confirm = Replaceable<Prompt, bool()>;

std::string Ask()
{
    if (const Answer::Handler& handler = Answer::Current()) return handler();
    return "asked the user";
}

}  // namespace

TEST(Replaceable, AGuardBringsBackTheHandlerBeforeItHoweverDeepItIsNested)
{
    Answer::Set([] { return std::string("set"); });
    {
        Answer::Guard outer([] { return std::string("outer"); });
        EXPECT_EQ(Ask(), "outer");
        {
            Answer::Guard inner([] { return std::string("inner"); });
            EXPECT_EQ(Ask(), "inner");
            // Confirm shares the owner but not the signature, so it stays empty while Answer is
            // guarded.
            EXPECT_FALSE(Confirm::Current());
        }
        EXPECT_EQ(Ask(), "outer");
    }
    EXPECT_EQ(Ask(), "set");

    Answer::Set(nullptr);
    EXPECT_EQ(Ask(), "asked the user");
}
