// Parses the JSON file named by the argument into a tree and writes it back. Prints the seconds of
// processor time that this took, freeing included, and the size of the text.
#include <cstdio>
#include <ctime>

#include "runtime/file_stream.h"
#include "security/json/tree/deserializer.h"
#include "security/json/tree/serializer.h"

int main(int argc, char** argv) {
  using namespace tazmir;
  if (argc != 2) return 2;
  const TBytes text = TFileStream(argv[1], TFileMode::fmOpenRead).ReadToEnd();

  const std::clock_t start = std::clock();
  const size_t size =
      TJSONSerializer::ToText(TJSONDeserializer::FromText(AsText(text)).get()).size();
  std::printf("%f %zu\n", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, size);
}
