#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/loopback_http_server.h"

using test_support::loopback_http_server;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StartsWith;

namespace {

struct form_owner {
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    ~form_owner() { curl_formfree(first); }
};

struct easy_cleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

std::size_t keep_reply(char* data, std::size_t size, std::size_t count, void* reply) {
    try {
        static_cast<std::string*>(reply)->append(data, size * count);
        return size * count;
    } catch (...) {
        return 0; // stops the transfer, which then fails the test
    }
}

// The fields of a multipart/form-data body as (name, content), in the order sent.
std::vector<std::pair<std::string, std::string>> form_fields(std::string const& content_type,
                                                             std::string const& body) {
    std::string const boundary_key = "boundary=";
    std::size_t const boundary_at = content_type.find(boundary_key);
    if (boundary_at == std::string::npos)
        return {};
    std::string const delimiter = "\r\n--" + content_type.substr(boundary_at + boundary_key.size());
    // The first delimiter of a body has no line break of its own before it.
    std::string const text = "\r\n" + body;

    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = text.find(delimiter);
    while (at != std::string::npos) {
        std::size_t const start = at + delimiter.size();
        if (text.compare(start, 2, "--") == 0)
            break;
        std::size_t const next = text.find(delimiter, start);
        std::string const part = text.substr(start, next - start);
        std::size_t const content_at = part.find("\r\n\r\n");
        std::size_t const name_at = part.find("name=\"");
        if (content_at == std::string::npos || name_at == std::string::npos)
            break;
        std::size_t const name_end = part.find('"', name_at + 6);
        fields.emplace_back(part.substr(name_at + 6, name_end - (name_at + 6)),
                            part.substr(content_at + 4));
        at = next;
    }
    return fields;
}

TEST(CurlFormPost, MultipartFormReachesTheServerAndItsReplyTheWriteCallback) {
    loopback_http_server server("12");
    std::string const time = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());

    form_owner form;
    ASSERT_EQ(curl_formadd(&form.first, &form.last, CURLFORM_COPYNAME, "updates",
                           CURLFORM_COPYCONTENTS, "1", CURLFORM_END),
              CURL_FORMADD_OK);
    ASSERT_EQ(curl_formadd(&form.first, &form.last, CURLFORM_COPYNAME, "time",
                           CURLFORM_COPYCONTENTS, time.c_str(), CURLFORM_END),
              CURL_FORMADD_OK);

    std::unique_ptr<CURL, easy_cleanup> const curl(curl_easy_init());
    ASSERT_NE(curl, nullptr);
    std::string const url =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/scripts/lx_quorvel/";
    std::string reply;
    ASSERT_EQ(curl_easy_setopt(curl.get(), CURLOPT_HTTPPOST, form.first), CURLE_OK);
    ASSERT_EQ(curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, keep_reply), CURLE_OK);
    ASSERT_EQ(curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply), CURLE_OK);
    ASSERT_EQ(curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str()), CURLE_OK);
    // A proxy named in the environment would take the request away from the loopback server.
    ASSERT_EQ(curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*"), CURLE_OK);

    CURLcode const result = curl_easy_perform(curl.get());
    ASSERT_EQ(result, CURLE_OK) << curl_easy_strerror(result);

    loopback_http_server::request const request = server.take_request();
    EXPECT_EQ(request.request_line, "POST /scripts/lx_quorvel/ HTTP/1.1");
    std::string const content_type = request.header("Content-Type");
    EXPECT_THAT(content_type, StartsWith("multipart/form-data; boundary="));
    EXPECT_THAT(form_fields(content_type, request.body),
                ElementsAre(Pair("updates", "1"), Pair("time", time)));
    EXPECT_EQ(reply, "12");
}

} // namespace
