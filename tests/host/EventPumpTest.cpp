/*
 * Checks that taking messages from a queue returns true until the quit message or an empty queue
 * ends the loop.
 */
#include "host/EventPump.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

TEST(EventPump, TakingAMessageEndsAtTheQuitMessageOrAnEmptyQueue)
{
    host::Message key { host::MessageType::KeyDown };
    key.code = 65;
    host::Message quit { host::MessageType::Quit };
    quit.code = 7;
    // The key after the quit message shows that taking stops there and does not drain the queue.
    std::deque<host::Message> queue { key, quit, key };

    host::Message message;
    EXPECT_TRUE(host::takeMessage(queue, message));
    EXPECT_EQ(message.type, host::MessageType::KeyDown);
    EXPECT_EQ(message.code, 65);
    EXPECT_FALSE(host::takeMessage(queue, message)) << "the quit message ends the loop";
    EXPECT_EQ(message.type, host::MessageType::Quit);
    EXPECT_EQ(message.code, 7);
    EXPECT_EQ(queue.size(), 1u) << "what follows the quit message stays queued";

    queue.clear();
    // Stale contents go in first, so the checks below prove that an empty queue overwrites them
    // with a quit message of code 0.
    message = key;
    EXPECT_FALSE(host::takeMessage(queue, message)) << "a wait that gave up ends the loop too";
    EXPECT_EQ(message.type, host::MessageType::Quit);
    EXPECT_EQ(message.code, 0);
}

} // namespace
