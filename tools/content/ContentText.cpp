#include "tools/content/ContentText.h"

#include "tools/StrWriter.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentRoster.h"

#include <cstdio>
#include <memory>

namespace content
{

namespace
{

constexpr const char* kTableSuffixes[ContentText::kLanguages] = {"_eng", "_fre", "_itl",
                                                                 "_ger", "_spa", "_dut"};

using Item = ContentText::Item;

// Every language the same text (names, numbers).
Item same(const char* text)
{
    return {text, text, text, text, text, text};
}

// Countries of the professionals, by roster number.
const Item kCountries[] = {
    {"England", "Angleterre", "Inghilterra", "England", "Inglaterra", "Engeland"},
    {"Wales", "Pays de Galles", "Galles", "Wales", "Gales", "Wales"},
    {"England", "Angleterre", "Inghilterra", "England", "Inglaterra", "Engeland"},
    {"Scotland", "Écosse", "Scozia", "Schottland", "Escocia", "Schotland"},
    {"Scotland", "Écosse", "Scozia", "Schottland", "Escocia", "Schotland"},
    {"Netherlands", "Pays-Bas", "Paesi Bassi", "Niederlande", "Países Bajos", "Nederland"},
    {"England", "Angleterre", "Inghilterra", "England", "Inglaterra", "Engeland"},
    {"Northern Ireland", "Irlande du Nord", "Irlanda del Nord", "Nordirland", "Irlanda del Norte",
     "Noord-Ierland"},
    {"Cornwall", "Cornouailles", "Cornovaglia", "Cornwall", "Cornualles", "Cornwall"},
    {"Australia", "Australie", "Australia", "Australien", "Australia", "Australië"},
    {"Your country", "Votre pays", "Il tuo paese", "Dein Land", "Tu país", "Jouw land"},
};

const char* const kDisplayNames[] = {
    "Rupert \"Rocket\" Hadley",  "Kieran \"Dragon\" Stroud", "Trevor \"Tank\" Hollins",
    "Lyle \"Laser\" Fairclough", "Gavin \"Granite\" Tennant", "Jeroen \"Windmill\" Kroeskamp",
    "Norman \"Nails\" Ashworth", "Glen \"Gentleman\" Holloway-Fenwick",
    "Dorian \"Pirate\" Pellow",  "Shane \"Surfer\" Brindle", nullptr};

const char* const kHomeTowns[] = {"Stoke",   "Swansea", "Leeds",   "Dundee", "Aberdeen", "Utrecht",
                                  "Bolton",  "Belfast", "Penzance", "Perth", nullptr};

const int kFavouriteDoubles[] = {16, 20, 8, 10, 18, 12, 16, 4, 14, 20, 16};
const int kPlayingSince[] = {1984, 1991, 1979, 1995, 1988, 1997, 1976, 1986, 1993, 1999, 0};

// Keeps the texts of an item list alive: the items point into it.
class Texts
{
public:
    const char* keep(std::string text)
    {
        m_texts.push_back(std::make_unique<std::string>(std::move(text)));
        return m_texts.back()->c_str();
    }

private:
    std::vector<std::unique_ptr<std::string>> m_texts;
};

// "Players": the roster keys (items 0-10) and five columns of eleven texts each, at items
// 12, 24, 36, 48 and 60, with an empty item between the blocks.
bool writePlayers(ContentOutput& out)
{
    Texts texts;
    std::vector<Item> items;
    for (const RosterEntry& entry : kRoster)
        items.push_back(same(entry.key));
    const auto block = [&](auto&& itemOf)
    {
        items.push_back(same(""));
        for (int i = 0; i <= kProfessionals; ++i)
            items.push_back(itemOf(i));
    };
    block([&](int i) -> Item
          { return kDisplayNames[i] ? same(kDisplayNames[i])
                                    : Item{"You", "Vous", "Tu", "Du", "Tú", "Jij"}; });
    block([&](int i) { return kCountries[i]; });
    block([&](int i) -> Item
          { return kHomeTowns[i] ? same(kHomeTowns[i])
                                 : Item{"Home", "Chez vous", "Casa", "Zuhause", "Casa", "Thuis"}; });
    block(
        [&](int i) -> Item
        {
            const std::string n = std::to_string(kFavouriteDoubles[i]);
            return {texts.keep("Double " + n), texts.keep("Double " + n), texts.keep("Doppio " + n),
                    texts.keep("Doppel " + n), texts.keep("Doble " + n), texts.keep("Dubbel " + n)};
        });
    block(
        [&](int i) -> Item
        {
            return kPlayingSince[i] ? same(texts.keep(std::to_string(kPlayingSince[i])))
                                    : Item{"Today", "Aujourd'hui", "Oggi", "Heute", "Hoy", "Vandaag"};
        });
    return ContentText::writeTable(out, "Players", items);
}

} // namespace

bool ContentText::toLatin1(const std::string& utf8, std::string& latin1)
{
    latin1.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80)
            latin1 += static_cast<char>(byte);
        else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size() &&
                 (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
        {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            latin1 += static_cast<char>((byte & 0x03) << 6 | (next & 0x3F));
        }
        else
            return false;
    }
    return true;
}

bool ContentText::writeTable(ContentOutput& out, const std::string& name,
                             const std::vector<Item>& items)
{
    bool ok = true;
    for (int language = 0; language < kLanguages; ++language)
    {
        std::vector<std::string> texts;
        for (std::size_t index = 0; index < items.size(); ++index)
        {
            const char* text = items[index][language] ? items[index][language] : items[index][0];
            std::string latin1;
            if (!toLatin1(text ? text : "", latin1))
            {
                std::fprintf(stderr, "zezov_content: %s item %zu (language %d) is not Latin-1\n",
                             name.c_str(), index, language + 1);
                ok = false;
            }
            texts.push_back(latin1);
        }
        out.write("Strings/" + name + kTableSuffixes[language] + ".str",
                  tools::writeStr(tools::strTableOf(texts)));
    }
    return ok;
}

bool ContentText::write(ContentOutput& out)
{
    return writePlayers(out);
}

} // namespace content
