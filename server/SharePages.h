#pragma once
// An entry's share page: GET /r/ID answers a small HTML page with the entry's name, score, rank
// and date, Open Graph and Twitter card tags so that chats and networks show its picture and
// score with the link, and the round playing in the page's player (index.html?play=, where the
// service serves the page); GET /r/ID/picture.png its picture (server/SharePicture.h), made on
// the first ask and kept in the database until the entry goes. An entry taken off the table
// answers 410 for both. Every other request goes on to the API.
#include "server/HttpServer.h"
#include "server/ScoresApi.h"

namespace scores {

class SharePages final : public HttpService {
  public:
    // `others` answers every request that is not a share page's; both must outlive this.
    SharePages(ServiceParts& parts, HttpService& others) : FParts(parts), FOthers(others) {}
    void answer(Request& request, Response& response) override;
    void refuse(const Request& request, int status, const std::string& why,
                Response& response) override {
        FOthers.refuse(request, status, why, response);
    }

  private:
    ServiceParts& FParts;
    HttpService& FOthers;
};

// Text for HTML, its attributes too: & < > " ' as character references.
std::string HtmlEscaped(const std::string& text);

} // namespace scores
