// Where the tests leave what a person may want to look at afterwards: the
// pictures of the driven runs and of failed golden frames go into the build
// folder's test-out/, not beside the game in its root.
#pragma once

#include <string>

// The absolute path of that file (a name that may hold folders) in the
// build folder's test-out/, its folders made. It is the same wherever the
// test has moved the working directory.
std::string testOutFile(const std::string& name);
