#pragma once
// The follow-us panel's addresses. The project ships no community pages: every address is a
// placeholder of its own that the web opener shows as blank.
#include <string>

struct FollowUsSettings {
    std::string QQ_link = "about:blank#follow-qq";
    std::string X_link = "about:blank#follow-x";
    std::string Discord_link = "about:blank#follow-discord";
    std::string Steam_link = "about:blank#follow-steam";
    // The English and Japanese players share one form.
    std::string Survey_link_EN = "about:blank#follow-survey";
    std::string Survey_link_JP = "about:blank#follow-survey";
    std::string Survey_link_ZHCN = "about:blank#follow-survey-zhcn";
    std::string Bug_report_link = "about:blank#follow-bug-report";
};
