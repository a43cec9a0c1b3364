#pragma once
// libcurl, loaded when the updater first needs it. Linked into the program
// it would load with it, and with it some two dozen libraries of its own (TLS,
// Kerberos, LDAP, SSH, ...), before the window can show; only the update
// check and the download use it.
#include <curl/curl.h>

#include "util/result.h"

namespace tolva {

// The functions of libcurl the updater calls.
struct CurlLibrary {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLU* (*url)();
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
  CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
  void (*url_cleanup)(CURLU*);
  const char* (*url_strerror)(CURLUcode);
  void (*free)(void*);
};

// Loads libcurl.so.4 and runs its global initialisation, once for the whole
// process (any thread); later calls return the same table. Fails with a text
// naming the library when it cannot be loaded or lacks a function.
Result<const CurlLibrary*> curl_library();

}  // namespace tolva
