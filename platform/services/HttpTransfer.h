#pragma once
// One transfer of an HttpClient, as both the transfer code (HttpTransfers.cpp, or its web twin) and the
// client's shared code (Http.cpp: the picture checks and decoding, the callbacks) see it. Internal.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/PictureDecoder.h"
#include "platform/services/Http.h"

namespace engine {

struct HttpClient::Transfer {
    std::shared_ptr<Download> download;
    DownloadRequest request;
    DownloadDone onDone;
    void* easy = nullptr;  // the running transfer: a CURL* (itself a void*) or the browser's fetch
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    bool finished = false;
    std::string refusal;       // set for an address refused before any transfer
    DecodeTicketPtr decoding;  // the picture on the decoder's worker
    std::size_t budgetBytes = 0;
    bool quiet = false;   // its failure was logged already (a budget refusal past the first)
    bool queued = false;  // waits for the transport (libcurl still loading) to start
    bool held = false;    // waits for the client's hold to end (HttpClient::hold)
    // The browser's transfers end in its callbacks, between frames; the next poll takes them on.
    bool ended = false;
    long status = 0;
    std::string failure;
};

}  // namespace engine
