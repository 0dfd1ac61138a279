/*
 * Sends a multipart form through libcurl to a server on the loopback address and checks both
 * directions: the request as the server received it and the reply as the write callback collected
 * it. The test builds the form, sets it and the callback on an easy handle, performs the transfer
 * and then takes the recorded request from the server. The form must stay alive until the transfer
 * is over, since libcurl reads from it while sending.
 */
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/support/loopback_http_server.h"

using test_support::loopback_http_server;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StartsWith;

namespace {

// curl_formadd updates both pointers as parts are added; freeing from first releases the whole
// chain, also when an ASSERT leaves the test early.
struct form_owner {
    curl_httppost* first = nullptr;
    curl_httppost* last = nullptr;
    ~form_owner() { curl_formfree(first); }
};

struct easy_cleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// libcurl calls this from C code, so no exception may leave it. A result smaller than size * count
// counts as a write error.
std::size_t keep_reply(char* data, std::size_t size, std::size_t count, void* reply) {
    try {
        static_cast<std::string*>(reply)->append(data, size * count);
        return size * count;
    } catch (...) {
        return 0; // stops the transfer, which then fails the test
    }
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
    // libcurl makes up a new boundary for each form, so only the part before it can be compared.
    EXPECT_THAT(content_type, StartsWith("multipart/form-data; boundary="));
    EXPECT_THAT(request.form_fields(), ElementsAre(Pair("updates", "1"), Pair("time", time)));
    EXPECT_EQ(reply, "12");
}

} // namespace
