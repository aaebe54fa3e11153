#ifndef HVOAUTHFLOW_H
#define HVOAUTHFLOW_H

#include <QOAuth2AuthorizationCodeFlow>

// The toolkit's authorization-code flow, which stays "refreshing" after a
// refresh that got no answer and then refuses every later one: a refresh
// that failed is given up, so that it can be tried again.
class HVOAuthFlow : public QOAuth2AuthorizationCodeFlow {
public:
    void give_up_refresh() {
        if (status() == Status::RefreshingToken) setStatus(Status::NotAuthenticated);
    }
};

#endif
