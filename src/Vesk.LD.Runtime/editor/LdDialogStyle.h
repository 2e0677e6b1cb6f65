#pragma once
// A keyed question's texts: the key its answers carry, whether it asks for a line of text, and the
// localisation terms of its title and buttons. An empty `cancelText` makes a one-button notice.

#include <string>

struct LdDialogStyle {
    std::string key;
    bool haveInput = false;
    std::string mainTitle;
    std::string submitText;
    std::string cancelText;
    std::string blankText;
    std::string defaultMainText;
};
