file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "#include <span>\nnamespace ${NS} {\nnamespace { const unsigned char data[] = {${bytes}}; }\nextern const std::span<const unsigned char> ${NAME};\nconst std::span<const unsigned char> ${NAME}(data);\n}\n")
