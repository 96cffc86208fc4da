/*
 * Builds the game's five string tables, "Players", "ZezovGame", "Credits", "Memcard" and
 * "PartyGame", and writes each one as a .str file per language. A table is a list of items, and
 * each item holds one text per language in the order of kTableSuffixes; an item's position in the
 * list is its number in the table, so the order of rows matters as much as their words.
 * ContentText::write gathers the lists and hands each to writeTable, which picks one language at a
 * time, turns the UTF-8 texts into Latin-1 through toLatin1 and passes the result to the .str
 * writer. Items hold bare pointers, so texts put together at run time are kept in a Texts object
 * until their table is written.
 */
#include "tools/content/ContentText.h"

#include "tools/StrWriter.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentRoster.h"

#include <cstdio>
#include <iterator>
#include <memory>

namespace content
{

namespace
{

// The position here is the language index used throughout: the first text of an Item goes to
// "_eng", the second to "_fre" and so on to "_dut". The suffix follows the table's name, as in
// "Strings/Credits_ger.str". Reordering this list without reordering every Item would put texts
// into the wrong language's file.
constexpr const char* kTableSuffixes[ContentText::kLanguages] = {"_eng", "_fre", "_itl",
                                                                 "_ger", "_spa", "_dut"};

using Item = ContentText::Item;

// Every language the same text (names, numbers).
Item same(const char* text)
{
    // Stores the same pointer six times and copies no characters, so the text has to outlive the
    // item. Literals do; a string built at run time must go through Texts::keep first.
    return {text, text, text, text, text, text};
}

// The professionals as the credits list them, nicknames and all, in roster order from
// entry 1. The "Players" name column has them as the match calls them (first name and
// surname), short enough for the one-line boxes of the ranking table and the round screen.
const char* const kCreditedNames[] = {
    "Rupert \"Rocket\" Hadley",  "Kieran \"Dragon\" Stroud",  "Trevor \"Tank\" Hollins",
    "Lyle \"Laser\" Fairclough", "Gavin \"Granite\" Tennant", "Jeroen \"Windmill\" Kroeskamp",
    "Norman \"Nails\" Ashworth", "Glen \"Gentleman\" Holloway-Fenwick",
    "Dorian \"Pirate\" Pellow",  "Shane \"Surfer\" Brindle"};

// The roster's text columns, by roster entry: the human's first, then the professionals.
const Item kHumanName = {"You", "Vous", "Tu", "Du", "Tú", "Jij"};

// The index is the roster entry, so a country is repeated for every player from it rather than
// shared. The column is written unchanged from item 24 of "Players": entry 6, the Netherlands,
// becomes item 24 + 6 = 30.
const Item kCountries[] = {
    {"Your country", "Votre pays", "Il tuo paese", "Dein Land", "Tu país", "Jouw land"},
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
};

// Only the human's row needs translating, since the towns are spelled alike in all six languages.
// A town whose name differs between them would need a full row instead of same(). The column
// starts at item 36, so Utrecht, entry 6, is item 42.
const Item kHomeTowns[] = {
    {"Home", "Chez vous", "Casa", "Zuhause", "Casa", "Thuis"},
    same("Stoke"),   same("Swansea"), same("Leeds"),    same("Dundee"), same("Aberdeen"),
    same("Utrecht"), same("Bolton"),  same("Belfast"),  same("Penzance"), same("Perth"),
};

// Bare numbers, because writePlayers puts each language's word for "double" in front of them. The
// 12 of entry 6 turns into "Double 12", "Doppio 12", "Doppel 12" and so on.
const int kFavouriteDoubles[] = {16, 16, 20, 8, 10, 18, 12, 16, 4, 14, 20};
// 0: the human, who starts today.
const int kPlayingSince[] = {0, 1984, 1991, 1979, 1995, 1988, 1997, 1976, 1986, 1993, 1999};

// writePlayers indexes the four columns by roster entry, so a column that is too short would be
// read past its end. The credited names are one fewer because the human is not among them:
// kCreditedNames[0] belongs to roster entry 1. Only the lengths are checked here; rows in the
// wrong order still compile and give a player someone else's country or town.
static_assert(std::size(kCreditedNames) == kProfessionals && std::size(kCountries) == kRosterSize &&
                  std::size(kHomeTowns) == kRosterSize &&
                  std::size(kFavouriteDoubles) == kRosterSize &&
                  std::size(kPlayingSince) == kRosterSize,
              "one text of each column for every roster entry");

// "ZezovGame": the match, its statistics and the tournament and career screens. Items the
// game does not read stay empty.
const Item kZezovGame[] = {
    // The result screen's title, "<0> <tournament> <1>" or "<2> <tournament> <3>": one line on
    // the title strip, nothing after the name (the blank before it would stand alone).
    /* 0 */ {"You have won the", "Vous avez remporté le", "Hai vinto il", "Du hast gewonnen:",
             "Has ganado el", "Je hebt gewonnen:"},
    /* 1 */ {""},
    /* 2 */ {"You are out of the", "Vous êtes éliminé du", "Sei fuori dal", "Du bist raus:",
             "Estás fuera del", "Je ligt uit het"},
    /* 3 */ {""},
    /* 4 */ {"Continue", "Continuer", "Continua", "Weiter", "Continuar", "Verder"},
    /* 5 */ {"Return to the menus.", "Retour aux menus.", "Torna ai menu.", "Zurück zu den Menüs.",
             "Volver a los menús.", "Terug naar de menu's."},
    /* 6 */ {"Play", "Jouer", "Gioca", "Spielen", "Jugar", "Spelen"},
    /* 7 */ {"Throw the next round.", "Disputer le tour suivant.", "Gioca il prossimo turno.",
             "Die nächste Runde spielen.", "Jugar la siguiente ronda.", "Speel de volgende ronde."},
    /* 8 */ {"Save", "Sauvegarder", "Salva", "Speichern", "Guardar", "Opslaan"},
    /* 9 */ {"Save your progress.", "Sauvegarder votre progression.", "Salva i tuoi progressi.",
             "Deinen Fortschritt speichern.", "Guarda tu progreso.", "Sla je voortgang op."},
    /* 10 */ {"Quit", "Quitter", "Esci", "Beenden", "Salir", "Stoppen"},
    /* 11 */ {"Leave and return to the main menu.", "Quitter et revenir au menu principal.",
              "Esci e torna al menu principale.", "Verlassen und zurück zum Hauptmenü.",
              "Salir y volver al menú principal.", "Stoppen en terug naar het hoofdmenu."},
    // The career's round screen and the trophy cabinet go back to the ranking table by item 12;
    // the table goes to the round screen of the event the career is at (the same one while it
    // is undecided) by item 14.
    /* 12 */ {"Ranking", "Classement", "Classifica", "Rangliste", "Clasificación", "Ranglijst"},
    /* 13 */ {"Go back to the ranking table.", "Revenir au classement.", "Torna alla classifica.",
              "Zurück zur Rangliste.", "Volver a la clasificación.", "Terug naar de ranglijst."},
    /* 14 */ {"Play event", "Jouer l'épreuve", "Gioca il torneo", "Turnier spielen",
              "Jugar el torneo", "Toernooi spelen"},
    /* 15 */ {"Play the event your career is at.",
              "Disputer l'épreuve en cours de votre carrière.",
              "Gioca il torneo in corso della tua carriera.",
              "Das laufende Turnier deiner Karriere spielen.",
              "Juega el torneo en curso de tu carrera.",
              "Speel het lopende toernooi van je carrière."},
    /* 16 */ {"Trophies", "Trophées", "Trofei", "Pokale", "Trofeos", "Bekers"},
    /* 17 */ {"Look at the trophies you have won.", "Admirer les trophées gagnés.",
              "Guarda i trofei che hai vinto.", "Deine gewonnenen Pokale ansehen.",
              "Mira los trofeos que has ganado.", "Bekijk de bekers die je hebt gewonnen."},
    /* 18 */ {"Season", "Saison", "Stagione", "Saison", "Temporada", "Seizoen"},
    /* 19 */ {"Ranking", "Classement", "Classifica", "Rangliste", "Clasificación", "Ranglijst"},
    /* 20 */ {"Points", "Points", "Punti", "Punkte", "Puntos", "Punten"},
    /* 21-34 */ {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""},
    // Sets and legs of a match by the words the darts broadcasts of each language use: German
    // and Spanish keep the English "Sets" and "Legs" (which also fit the score panel's
    // headings, where "Sätze" did not).
    /* 35 */ {"Sets", "Sets", "Set", "Sets", "Sets", "Sets"},
    /* 36 */ {""},
    /* 37 */ {"Legs", "Manches", "Leg", "Legs", "Legs", "Legs"},
    /* 38 */ {"legs a set", "manches par set", "leg per set", "Legs pro Set", "legs por set",
              "legs per set"},
    /* 39 */ {"First to", "Premier à", "Vince chi arriva a", "Wer zuerst", "El primero en ganar",
              "Eerst naar"},
    /* 40 */ {"Double in", "Double pour commencer", "Doppio in entrata", "Double-in",
              "Doble para empezar", "Dubbel in"},
    /* 41 */ {"Double out", "Double pour finir", "Doppio in chiusura", "Double-out",
              "Doble para cerrar", "Dubbel uit"},
    /* 42 */ {"100+", "100+", "100+", "100+", "100+", "100+"},
    /* 43 */ {"140+", "140+", "140+", "140+", "140+", "140+"},
    /* 44 */ {"180s", "180", "180", "180er", "180", "180's"},
    // Items 45, 46 and 48 head the match's statistics slide too, centred in boxes 60 pixels
    // wide side by side: one short word each, the menu font's 8-pixel gap kept between them.
    /* 45 */ {"Dart", "Fléch.", "Tiro", "Dart", "Dardo", "Pijl"},
    /* 46 */ {"Visit", "Volée", "Serie", "Aufn.", "Serie", "Beurt"},
    /* 47 */ {"Best checkout", "Meilleure finition", "Miglior chiusura", "Bestes Finish",
              "Mejor cierre", "Beste uitgooi"},
    /* 48 */ {"Break", "Break", "Break", "Break", "Break", "Break"},
    /* 49 */ {"Match statistics", "Statistiques du match", "Statistiche della partita",
              "Spielstatistik", "Estadísticas del partido", "Wedstrijdstatistieken"},
    /* 50 */ {""},
    /* 51 */ {"Player 2: connect a second controller", "Joueur 2 : branchez une seconde manette",
              "Giocatore 2: collega un secondo controller", "Spieler 2: zweiten Controller anschließen",
              "Jugador 2: conecta un segundo mando", "Speler 2: sluit een tweede controller aan"},
    /* 52 */ {"and press Start.", "et appuyez sur Start.", "e premi Start.", "und Start drücken.",
              "y pulsa Start.", "en druk op Start."},
    /* 53 */ {"Checkout", "Finition", "Chiusura", "Finish", "Cierre", "Uitgooi"},
};
// Item numbers come from the order of the rows alone, and the numbers in the comments are labels
// that nothing checks. A row inserted in the middle moves every later item, so a retired item
// keeps its place as an unused row. The assertion catches a lost or added row, not two that were
// swapped.
static_assert(std::size(kZezovGame) == 54, "the match reads items 0 to 53");

// "Credits": 81 lines in display order. The screen leaves a gap after the title, after
// each heading-and-name pair up to line 42, and after lines 45, 47, 50 and 69.
std::vector<Item> creditsItems()
{
    std::vector<Item> items;
    items.push_back(same("Arrowfield Masters Zezov"));
    // Each heading takes two lines of the credits, so a heading added or removed here shifts all
    // that follows by two, away from the gaps the screen leaves.
    const Item headings[21] = {
        {"Game design", "Conception", "Game design", "Spieldesign", "Diseño del juego", "Spelontwerp"},
        {"Engine", "Moteur", "Motore", "Engine", "Motor", "Engine"},
        {"Rendering", "Rendu", "Rendering", "Grafik", "Gráficos", "Weergave"},
        {"Sound engine", "Moteur sonore", "Motore audio", "Sound-Engine", "Motor de sonido", "Geluidsengine"},
        {"World objects", "Objets du monde", "Oggetti del mondo", "Weltobjekte", "Objetos del mundo", "Wereldobjecten"},
        {"Darts match", "Match de fléchettes", "Partita di freccette", "Dartspiel", "Partida de dardos", "Dartswedstrijd"},
        {"Throwing", "Lancer", "Lancio", "Wurf", "Lanzamiento", "Werpen"},
        {"Computer players", "Joueurs ordinateur", "Giocatori del computer", "Computerspieler", "Jugadores de la CPU", "Computerspelers"},
        {"Cameras", "Caméras", "Telecamere", "Kameras", "Cámaras", "Camera's"},
        {"Front end", "Menus", "Menu", "Menüs", "Menús", "Menu's"},
        {"Party games", "Jeux de soirée", "Giochi di gruppo", "Partyspiele", "Juegos de grupo", "Partyspellen"},
        {"Career and tournaments", "Carrière et tournois", "Carriera e tornei", "Karriere und Turniere", "Carrera y torneos", "Carrière en toernooien"},
        {"Venues", "Salles", "Locali", "Austragungsorte", "Escenarios", "Zalen"},
        {"Characters", "Personnages", "Personaggi", "Figuren", "Personajes", "Personages"},
        {"Music", "Musique", "Musica", "Musik", "Música", "Muziek"},
        {"Sound effects", "Effets sonores", "Effetti sonori", "Soundeffekte", "Efectos de sonido", "Geluidseffecten"},
        {"Texts", "Textes", "Testi", "Texte", "Textos", "Teksten"},
        {"Translations", "Traductions", "Traduzioni", "Übersetzungen", "Traducciones", "Vertalingen"},
        {"Testing", "Tests", "Collaudo", "Tests", "Pruebas", "Testen"},
        {"Tools", "Outils", "Strumenti", "Werkzeuge", "Herramientas", "Gereedschap"},
        {"Production", "Production", "Produzione", "Produktion", "Producción", "Productie"},
    };
    const Item team = {"The Zezov team", "L'équipe Zezov", "La squadra Zezov", "Das Zezov-Team",
                       "El equipo Zezov", "Het Zezov-team"};
    for (const Item& heading : headings)
    {
        items.push_back(heading);
        items.push_back(team);
    }
    items.push_back({"Fonts", "Polices", "Caratteri", "Schriften", "Fuentes", "Lettertypen"}); // 43
    items.push_back(same("DejaVu Sans Bold"));
    items.push_back({"by the DejaVu fonts team", "par le projet DejaVu", "dal progetto DejaVu",
                     "vom DejaVu-Projekt", "del proyecto DejaVu", "door het DejaVu-project"});
    items.push_back({"Font rendering", "Rendu des polices", "Resa dei caratteri", "Schriftdarstellung",
                     "Representación de fuentes", "Letterweergave"});
    items.push_back(same("FreeType"));
    items.push_back({"Voice of the announcer", "Voix de l'annonceur", "Voce dell'annunciatore",
                     "Stimme des Ansagers", "Voz del locutor", "Stem van de omroeper"}); // 48
    items.push_back(same("espeak-ng"));
    items.push_back({"speech synthesis", "synthèse vocale", "sintesi vocale", "Sprachsynthese",
                     "síntesis de voz", "spraaksynthese"});
    items.push_back({"The professionals", "Les professionnels", "I professionisti", "Die Profis",
                     "Los profesionales", "De profs"}); // 51
    for (const char* name : kCreditedNames)
        items.push_back(same(name));
    items.push_back({"Special thanks", "Remerciements", "Ringraziamenti", "Besonderer Dank",
                     "Agradecimientos", "Met dank aan"}); // 62
    // The array's fixed size of seven would not reveal a missing row: the compiler would fill it
    // with null texts, and writeTable would write an empty line for it. A row too many does not
    // compile.
    const Item thanks[7] = {
        {"Every pub league in the land", "Toutes les ligues de bistrot du pays",
         "Tutti i campionati dei pub del paese", "Jede Kneipenliga im Land",
         "Todas las ligas de bar del país", "Elke kroegcompetitie in het land"},
        {"The chalkers and the markers", "Les marqueurs et les compteurs",
         "I segnapunti e gli arbitri", "Die Schreiber und die Zähler",
         "Los anotadores y los marcadores", "De schrijvers en de tellers"},
        {"The oche builders", "Les bâtisseurs des lignes de tir",
         "Chi costruisce le pedane di tiro", "Die Erbauer der Abwurflinien",
         "Los constructores de líneas de tiro", "De bouwers van de werplijnen"},
        {"The crowd at every venue", "Le public de chaque salle", "Il pubblico di ogni locale",
         "Das Publikum an jedem Austragungsort", "El público de cada escenario",
         "Het publiek in elke zaal"},
        same("SDL2"),
        same("GoogleTest"),
        {"Everyone who ever threw a dart", "Tous ceux qui ont lancé une fléchette",
         "Chiunque abbia lanciato una freccetta", "Alle, die je einen Dart warfen",
         "Quien haya lanzado un dardo", "Iedereen die ooit een pijl gooide"},
    };
    for (const Item& line : thanks)
        items.push_back(line); // 63-69
    const Item closing[11] = {
        {"Thank you for playing!", "Merci d'avoir joué !", "Grazie per aver giocato!",
         "Danke fürs Spielen!", "¡Gracias por jugar!", "Bedankt voor het spelen!"},
        {"Aim for the treble twenty", "Visez le triple vingt", "Mira al triplo venti",
         "Ziel auf die Triple-Zwanzig", "Apunta al triple veinte", "Mik op de triple twintig"},
        {"and finish on a double.", "et finissez sur un double.", "e chiudi su un doppio.",
         "und beende mit einem Doppel.", "y cierra con un doble.", "en gooi uit op een dubbel."},
        {""}, {""}, {""}, {""}, {""}, {""}, {""},
        {"Game on!", "Que la partie commence !", "Si gioca!", "Game on!", "¡A jugar!", "Game on!"},
    };
    for (const Item& line : closing)
        items.push_back(line);
    return items;
}

// "Memcard": the lines of the save and load dialogue's screens, by item number; items the
// dialogue does not show stay empty. The dialogue joins a screen's lines as they stand: a
// line that another follows ends with a blank.
std::vector<Item> memcardItems()
{
    // Creating all 44 items first fixes the length of the table and lets the lines below be set by
    // number in any order. Numbers that are not assigned, such as 15 or 21 to 27, keep this
    // initial item. The index is not range-checked, so a line numbered 44 or more needs a larger
    // count here first.
    std::vector<Item> items(44, same(""));
    // Shared by items 11 and 39. It has no blank at its end, so it fits only as the last line of a
    // screen.
    const Item pleaseWait = {"Please wait.", "Veuillez patienter.", "Attendere prego.",
                             "Bitte warten.", "Espera, por favor.", "Even geduld."};
    // Shared by items 13 and 31, the loading and the saving screen's warning. Like the line above
    // it ends without a blank and must stay the last on its screen.
    const Item dontSwitchOff = {"Do not switch off the computer.", "N'éteignez pas l'ordinateur.",
                                "Non spegnere il computer.", "Schalte den Computer nicht aus.",
                                "No apagues el ordenador.", "Zet de computer niet uit."};
    // Ends without a blank, as nothing may be joined after it. The lines that can stand before it,
    // such as items 8 and 9, bring their own blank in every language; a translation that drops it
    // would run two sentences together.
    items[7] = {"Press select to continue.",
                 "Validez pour continuer.",
                 "Premi Conferma per continuare.",
                 "Weiter mit Auswahl.",
                 "Pulsa Aceptar para continuar.",
                 "Kies om verder te gaan."};
    items[8] = {"The game was loaded. ", "La partie a été chargée. ", "La partita è stata caricata. ",
                "Das Spiel wurde geladen. ", "La partida se ha cargado. ", "Het spel is geladen. "};
    items[9] = {"The game was saved. ", "La partie a été sauvegardée. ", "La partita è stata salvata. ",
                "Das Spiel wurde gespeichert. ", "La partida se ha guardado. ", "Het spel is opgeslagen. "};
    // The blank after the dots keeps this line apart from the one joined to it. It has to be there
    // in all six texts, since each language's screen is put together from that language's texts
    // alone.
    items[10] = {"Checking the save folder... ", "Vérification du dossier de sauvegarde... ",
                 "Controllo della cartella dei salvataggi... ", "Speicherordner wird geprüft... ",
                 "Comprobando la carpeta de guardado... ", "De opslagmap wordt gecontroleerd... "};
    items[11] = pleaseWait;
    items[12] = {"Loading... ", "Chargement... ", "Caricamento... ", "Wird geladen... ", "Cargando... ",
                 "Bezig met laden... "};
    items[13] = dontSwitchOff;
    items[14] = {"The saved game could not be loaded. ", "Impossible de charger la sauvegarde. ",
                 "Impossibile caricare il salvataggio. ", "Der Spielstand konnte nicht geladen werden. ",
                 "No se pudo cargar la partida guardada. ", "Het opgeslagen spel kon niet worden geladen. "};
    items[16] = {"The game could not be saved. ", "Impossible de sauvegarder la partie. ",
                 "Impossibile salvare la partita. ", "Das Spiel konnte nicht gespeichert werden. ",
                 "No se pudo guardar la partida. ", "Het spel kon niet worden opgeslagen. "};
    items[17] = {"Check the disk and try again. ",
                 "Vérifiez le disque et réessayez. ",
                 "Controlla il disco e riprova. ",
                 "Prüfe die Festplatte. ",
                 "Revisa el disco y reinténtalo. ",
                 "Controleer de schijf. "};
    items[18] = {"There is not enough room to save. ", "Il n'y a pas assez de place pour sauvegarder. ",
                 "Non c'è abbastanza spazio per salvare. ", "Nicht genug Platz zum Speichern. ",
                 "No hay espacio suficiente para guardar. ", "Er is niet genoeg ruimte om op te slaan. "};
    items[19] = {"Free some disk space. ",
                 "Libérez de l'espace disque. ",
                 "Libera spazio sul disco. ",
                 "Gib Speicherplatz frei. ",
                 "Libera espacio en el disco. ",
                 "Maak schijfruimte vrij. "};
    // The pronoun stands for the saved game named in item 42, so the two have to agree: "ihn" for
    // the German "Spielstand", "sobrescribirla" for the Spanish "partida guardada",
    // "sovrascriverlo" for the Italian "salvataggio". Choosing another noun in item 42 may mean
    // changing this line too.
    items[20] = {"Do you want to overwrite it?", "Voulez-vous l'écraser ?", "Vuoi sovrascriverlo?",
                 "Möchtest du ihn überschreiben?", "¿Quieres sobrescribirla?", "Wil je het overschrijven?"};
    items[28] = {"No saved game was found. ", "Aucune sauvegarde trouvée. ", "Nessun salvataggio trovato. ",
                 "Kein Spielstand gefunden. ", "No hay ninguna partida guardada. ",
                 "Geen opgeslagen spel gevonden. "};
    items[29] = {"Save a game first. ",
                 "Sauvegardez d'abord une partie. ",
                 "Salva prima una partita. ",
                 "Speichere zuerst ein Spiel. ",
                 "Guarda primero una partida. ",
                 "Sla eerst een spel op. "};
    items[30] = {"Saving... ", "Sauvegarde en cours... ", "Salvataggio in corso... ",
                 "Wird gespeichert... ", "Guardando... ", "Bezig met opslaan... "};
    items[31] = dontSwitchOff;
    items[32] = {"The save folder cannot be used. ", "Le dossier de sauvegarde est inutilisable. ",
                 "La cartella dei salvataggi non è utilizzabile. ",
                 "Der Speicherordner ist nicht nutzbar. ",
                 "No se puede usar la carpeta de guardado. ", "De opslagmap kan niet worden gebruikt. "};
    items[36] = {"The save folder is not ready. ", "Le dossier de sauvegarde n'est pas prêt. ",
                 "La cartella dei salvataggi non è pronta. ", "Der Speicherordner ist nicht bereit. ",
                 "La carpeta de guardado no está lista. ", "De opslagmap is niet gereed. "};
    // As with the overwrite question, the pronoun follows a noun from another line, here the save
    // folder of item 36: masculine for the French "dossier", feminine for the Italian "cartella"
    // and the Spanish "carpeta".
    items[37] = {"Prepare it now?", "Le préparer maintenant ?", "Prepararla adesso?",
                 "Jetzt vorbereiten?", "¿Prepararla ahora?", "Nu gereedmaken?"};
    items[38] = {"Preparing the save folder... ", "Préparation du dossier de sauvegarde... ",
                 "Preparazione della cartella dei salvataggi... ", "Speicherordner wird vorbereitet... ",
                 "Preparando la carpeta de guardado... ", "De opslagmap wordt gereedgemaakt... "};
    items[39] = pleaseWait;
    items[40] = {"The save folder could not be prepared. ",
                 "Impossible de préparer le dossier de sauvegarde. ",
                 "Impossibile preparare la cartella dei salvataggi. ",
                 "Der Speicherordner konnte nicht vorbereitet werden. ",
                 "No se pudo preparar la carpeta de guardado. ",
                 "De opslagmap kon niet worden gereedgemaakt. "};
    items[41] = {"The save folder is ready. ", "Le dossier de sauvegarde est prêt. ",
                 "La cartella dei salvataggi è pronta. ", "Der Speicherordner ist bereit. ",
                 "La carpeta de guardado está lista. ", "De opslagmap is gereed. "};
    // The lines about overwriting are items 42, 43 and 20, so the statement has higher numbers
    // than the question that refers to it. Both statements end with a blank and the question does
    // not.
    items[42] = {"A saved game already exists. ", "Une sauvegarde existe déjà. ",
                 "Esiste già un salvataggio. ", "Es gibt bereits einen Spielstand. ",
                 "Ya existe una partida guardada. ", "Er bestaat al een opgeslagen spel. "};
    items[43] = {"Its progress will be replaced. ", "Sa progression sera remplacée. ",
                 "I suoi progressi verranno sostituiti. ", "Sein Fortschritt wird ersetzt. ",
                 "Su progreso será reemplazado. ", "De voortgang ervan wordt vervangen. "};
    return items;
}

// "PartyGame": the rules of each mode (texts 0, 1 and 2 for the 301, 501 and 701 games,
// then one for each further mode by its number), the play-again question and the word
// before a player's number.
const Item kPartyGame[] = {
    /* 0 */ {"Count down from 301. Every dart takes its score off; finish exactly on a double.",
             "Partez de 301 et retranchez chaque fléchette. Terminez pile sur un double.",
             "Parti da 301 e sottrai ogni freccetta. Chiudi esattamente su un doppio.",
             "Zähle von 301 herunter. Beende genau mit einem Doppel.",
             "Cuenta atrás desde 301. Termina justo en un doble.",
             "Tel af vanaf 301. Gooi precies uit op een dubbel."},
    /* 1 */ {"Count down from 501. Every dart takes its score off; finish exactly on a double.",
             "Partez de 501 et retranchez chaque fléchette. Terminez pile sur un double.",
             "Parti da 501 e sottrai ogni freccetta. Chiudi esattamente su un doppio.",
             "Zähle von 501 herunter. Beende genau mit einem Doppel.",
             "Cuenta atrás desde 501. Termina justo en un doble.",
             "Tel af vanaf 501. Gooi precies uit op een dubbel."},
    /* 2 */ {"Count down from 701. Every dart takes its score off; finish exactly on a double.",
             "Partez de 701 et retranchez chaque fléchette. Terminez pile sur un double.",
             "Parti da 701 e sottrai ogni freccetta. Chiudi esattamente su un doppio.",
             "Zähle von 701 herunter. Beende genau mit einem Doppel.",
             "Cuenta atrás desde 701. Termina justo en un doble.",
             "Tel af vanaf 701. Gooi precies uit op een dubbel."},
    /* 3 */ {"Hit 1 to 20 in order, any ring. The first round the board wins.",
             "Touchez de 1 à 20 dans l'ordre, n'importe quel anneau. Le premier à finir gagne.",
             "Colpisci da 1 a 20 in ordine, qualsiasi anello. Vince chi finisce per primo.",
             "Triff 1 bis 20 der Reihe nach, jeder Ring zählt. Wer zuerst fertig ist, gewinnt.",
             "Acierta del 1 al 20 en orden, cualquier anillo. Gana el primero en terminar.",
             "Raak 1 tot en met 20 op volgorde, elke ring telt. Wie het eerst klaar is, wint."},
    /* 4 */ {"Hit 20 down to 1 in order, any ring. The first round the board wins.",
             "Touchez de 20 à 1 dans l'ordre, n'importe quel anneau. Le premier à finir gagne.",
             "Colpisci da 20 a 1 in ordine, qualsiasi anello. Vince chi finisce per primo.",
             "Triff 20 bis 1 der Reihe nach, jeder Ring zählt. Wer zuerst fertig ist, gewinnt.",
             "Acierta del 20 al 1 en orden, cualquier anillo. Gana el primero en terminar.",
             "Raak 20 tot en met 1 op volgorde, elke ring telt. Wie het eerst klaar is, wint."},
    /* 5 */ {"Go round the clock three times: singles, then doubles, then trebles.",
             "Faites trois fois le tour : simples, puis doubles, puis triples.",
             "Fai tre giri: singoli, poi doppi, poi tripli.",
             "Dreimal rund um die Uhr: Einfache, dann Doppel, dann Triple.",
             "Da tres vueltas: simples, luego dobles y luego triples.",
             "Drie keer de klok rond: enkels, dan dubbels, dan triples."},
    /* 6 */ {"Hit your side's ten numbers in order: single 1 point, double 2, treble 3.",
             "Touchez les dix numéros de votre camp dans l'ordre : simple 1 point, double 2, triple 3.",
             "Colpisci in ordine i dieci numeri della tua parte: singolo 1 punto, doppio 2, triplo 3.",
             "Triff die zehn Zahlen deiner Seite der Reihe nach: Einfach 1 Punkt, Doppel 2, Triple 3.",
             "Acierta en orden los diez números de tu lado: simple 1 punto, doble 2, triple 3.",
             "Raak de tien getallen van je kant op volgorde: enkel 1 punt, dubbel 2, triple 3."},
    /* 7 */ {"Batting scores every dart in runs. Bowlers hit 1, 2, 3 ... in order for wickets.",
             "Le batteur marque chaque fléchette en points. Le lanceur touche 1, 2, 3... pour les guichets.",
             "Chi batte segna ogni freccetta in punti. Chi lancia colpisce 1, 2, 3... per i wicket.",
             "Schlagmann: jeder Dart zählt als Läufe. Werfer: 1, 2, 3 ... der Reihe nach für Wickets.",
             "Al bate, cada dardo suma carreras. Al lanzar, acierta 1, 2, 3... en orden para eliminar.",
             "Slaan: elke pijl telt als runs. Werpen: raak 1, 2, 3 ... op volgorde voor wickets."},
    /* 8 */ {"Batting scores what each dart makes above 20. Bowlers take wickets on the bulls.",
             "Le batteur marque ce qui dépasse 20. Le lanceur prend les guichets sur le centre.",
             "Chi batte segna quanto supera 20. Chi lancia prende i wicket sul centro.",
             "Schlagmann: was über 20 liegt, zählt. Werfer holen Wickets mit dem Bull.",
             "Al bate cuenta lo que pase de 20. Al lanzar, el centro elimina bateadores.",
             "Slaan: alles boven 20 telt. Werpen: wickets op de bull."},
    /* 9 */ {"Fives, tens, fifteens, twenties and the bulls score their value divided by five. First to 50 wins.",
             "Les 5, 10, 15, 20 et le centre valent leur score divisé par cinq. Le premier à 50 gagne.",
             "5, 10, 15, 20 e il centro valgono il punteggio diviso cinque. Vince chi arriva a 50.",
             "5, 10, 15, 20 und Bull zählen ihren Wert geteilt durch fünf. Wer zuerst 50 hat, gewinnt.",
             "El 5, 10, 15, 20 y el centro valen su puntuación entre cinco. Gana el primero en llegar a 50.",
             "5, 10, 15, 20 en de bull tellen hun waarde gedeeld door vijf. Wie eerst 50 heeft, wint."},
    /* 10 */ {"Hit a 10 and an 11 in one visit to add their rings. Pass 20 to win.",
              "Touchez un 10 et un 11 dans la même volée pour ajouter leurs anneaux. Dépassez 20 pour gagner.",
              "Colpisci un 10 e un 11 nello stesso turno per sommare gli anelli. Supera 20 per vincere.",
              "Triff in einer Aufnahme eine 10 und eine 11, um ihre Ringe zu addieren. Über 20 gewinnt.",
              "Acierta un 10 y un 11 en el mismo turno para sumar sus anillos. Pasa de 20 para ganar.",
              "Raak een 10 en een 11 in één beurt om hun ringen op te tellen. Boven 20 wint."},
    /* 11 */ {"Hit your own number three times to become a killer, then take the others' lives.",
              "Touchez trois fois votre numéro pour devenir tueur, puis prenez les vies des autres.",
              "Colpisci tre volte il tuo numero per diventare killer, poi togli le vite agli altri.",
              "Triff dreimal deine Zahl, um Killer zu werden, dann nimm den anderen Leben.",
              "Acierta tres veces tu número para ser asesino y quita vidas a los demás.",
              "Raak drie keer je eigen getal om killer te worden en pak dan de levens van de anderen."},
    /* 12 */ {"Beat the total of the visit before you or lose one of your three lives.",
              "Battez le total de la volée précédente ou perdez une de vos trois vies.",
              "Supera il totale del turno precedente o perdi una delle tre vite.",
              "Übertriff die Summe der vorigen Aufnahme oder verliere eines deiner drei Leben.",
              "Supera el total del turno anterior o pierde una de tus tres vidas.",
              "Versla het totaal van de vorige beurt of verlies een van je drie levens."},
    /* 13 */ {"Your three darts must total an odd number above 10, or you lose a life.",
              "Vos trois fléchettes doivent totaliser un nombre impair supérieur à 10.",
              "Le tre freccette devono dare un numero dispari maggiore di 10.",
              "Deine drei Darts müssen eine ungerade Zahl über 10 ergeben.",
              "Tus tres dardos deben sumar un número impar mayor que 10.",
              "Je drie pijlen moeten samen een oneven getal boven 10 geven."},
    /* 14 */ {"Hit the single, double and treble of the round's number in one visit: a shanghai wins.",
              "Touchez simple, double et triple du numéro du tour en une volée : un shanghai gagne.",
              "Colpisci singolo, doppio e triplo del numero del turno in una volta: lo shanghai vince.",
              "Triff Einfach, Doppel und Triple der Rundenzahl in einer Aufnahme: ein Shanghai gewinnt.",
              "Acierta simple, doble y triple del número de la ronda en un turno: un shanghái gana.",
              "Raak enkel, dubbel en triple van het rondegetal in één beurt: een shanghai wint."},
    /* 15 */ {"Play again?", "Rejouer ?", "Giocare ancora?", "Noch einmal spielen?", "¿Jugar otra vez?",
              "Nog een keer spelen?"},
    /* 16 */ {"Player", "Joueur", "Giocatore", "Spieler", "Jugador", "Speler"},
};
// As in "ZezovGame", a text's number is its row, and this checks the count only. A further mode's
// rules cannot simply be added after item 14, because the question and the player word would move
// from 15 and 16.
static_assert(std::size(kPartyGame) == 17, "rules 0-14, the question and the player word");

// Keeps the texts of an item list alive: the items point into it.
class Texts
{
public:
    // Takes over the text and returns a pointer that stays good for as long as this object lives,
    // whatever is added later.
    const char* keep(std::string text)
    {
        // Each string has its own heap allocation because the vector moves its elements when it
        // grows. A short text such as "Double 16" is usually stored inside the string object
        // itself, so in a plain vector of strings the pointers handed out earlier would dangle
        // after a move.
        m_texts.push_back(std::make_unique<std::string>(std::move(text)));
        return m_texts.back()->c_str();
    }

private:
    // Only grows: nothing is removed or changed, since an item may point to any of these strings
    // until the table has been written.
    std::vector<std::unique_ptr<std::string>> m_texts;
};

// "Players": the roster keys (items 0-10, the human's first) and five columns of eleven
// texts each, at items 12, 24, 36, 48 and 60, with an empty item between the blocks.
bool writePlayers(ContentOutput& out)
{
    // Has to live until writeTable returns, because the names, doubles and years in the items
    // point into it. Building the items in a separate function would need this object handed back
    // along with them.
    Texts texts;
    std::vector<Item> items;
    // The keys are the same in every language's file, so the game can look up a player by key
    // whichever language is set.
    for (const RosterEntry& entry : kRoster)
        items.push_back(same(entry.key));
    // Appends one column: an empty item and then one item for each roster entry. With eleven
    // entries a column takes twelve places, so the column of call c, counted from 0, starts at
    // item 12 + 12c; the doubles, the fourth call, start at 12 + 36 = 48. The order of the calls
    // below therefore decides which column is which.
    const auto block = [&](auto&& itemOf)
    {
        // The separator comes before the column, not after it. It lands on items 11, 23, 35, 47
        // and 59, and the table ends with the last player's text at item 70.
        items.push_back(same(""));
        for (int i = 0; i < kRosterSize; ++i)
            items.push_back(itemOf(i));
    };
    // Items 12 to 22, the names. The human's is translated, while a professional's is joined from
    // the roster's first name and surname, without the nickname the credits show. The joined
    // string is a temporary, so it is handed to texts before same() takes its pointer.
    block(
        [&](int i)
        {
            return i == kHumanEntry ? kHumanName
                                    : same(texts.keep(std::string(kRoster[i].firstName) + " " +
                                                      kRoster[i].surname));
        });
    block([&](int i) { return kCountries[i]; });
    block([&](int i) { return kHomeTowns[i]; });
    // Items 48 to 58, the favourite doubles. The return type is spelled out because a lambda
    // cannot deduce one from a braced list.
    block(
        [&](int i) -> Item
        {
            const std::string n = std::to_string(kFavouriteDoubles[i]);
            return {texts.keep("Double " + n), texts.keep("Double " + n), texts.keep("Doppio " + n),
                    texts.keep("Doppel " + n), texts.keep("Doble " + n), texts.keep("Dubbel " + n)};
        });
    // Items 60 to 70, the year each player started. A year reads the same in every language, so
    // one kept string serves all six texts: entry 1 gives "1984" at item 61. A 0 in kPlayingSince
    // is not a year but selects the translated word for today.
    block(
        [&](int i) -> Item
        {
            return kPlayingSince[i] ? same(texts.keep(std::to_string(kPlayingSince[i])))
                                    : Item{"Today", "Aujourd'hui", "Oggi", "Heute", "Hoy", "Vandaag"};
        });
    return ContentText::writeTable(out, "Players", items);
}

} // namespace

// Latin-1 holds the code points up to U+00FF, which UTF-8 writes as one byte or as two bytes
// beginning with C2 or C3. Anything else makes the conversion fail: a higher character such as "œ"
// (C5 93) or "€" (E2 82 AC), a stray continuation byte, or a C2 or C3 without its second byte.
bool ContentText::toLatin1(const std::string& utf8, std::string& latin1)
{
    // Drops whatever the caller's string held. After a failure it holds the characters converted
    // before the one that failed, so the result is complete only when this returns true.
    latin1.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        // Without the cast, on platforms where char is signed, the bytes of an accented letter
        // would be negative and pass the test for plain ASCII.
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80)
            latin1 += static_cast<char>(byte);
        else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size() &&
                 (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
        {
            // Consumes the second byte as well, so the loop goes on after the pair. The lead byte
            // gives the top two bits and the second byte the low six: "é" is C3 A9, so 3 << 6 is
            // C0, and with 29 from A9 it becomes E9. "¡" is C2 A1 and becomes 80 | 21 = A1.
            const auto next = static_cast<unsigned char>(utf8[++i]);
            latin1 += static_cast<char>((byte & 0x03) << 6 | (next & 0x3F));
        }
        else
            return false;
    }
    return true;
}

// Writes one file per language, all with the same number of items. A text that does not convert
// makes the result false, but the loop goes on, so one run reports every bad text of the table and
// still writes all its files.
bool ContentText::writeTable(ContentOutput& out, const std::string& name,
                             const std::vector<Item>& items)
{
    bool ok = true;
    for (int language = 0; language < kLanguages; ++language)
    {
        std::vector<std::string> texts;
        for (std::size_t index = 0; index < items.size(); ++index)
        {
            // A text left out of an Item is null and falls back to the first, English one. This is
            // what lets a row give a single text for all languages. If the English text is null as
            // well, the item becomes an empty string below.
            const char* text = items[index][language] ? items[index][language] : items[index][0];
            std::string latin1;
            if (!toLatin1(text ? text : "", latin1))
            {
                // The language is counted from 1 in the message, so language 1 is "_eng" and 6 is
                // "_dut", while the item number is the one used in the tables above, counted from
                // 0.
                std::fprintf(stderr, "zezov_content: %s item %zu (language %d) is not Latin-1\n",
                             name.c_str(), index, language + 1);
                ok = false;
            }
            // Added even after a failed conversion, with the part that did convert. Skipping it
            // would move every later item of this language down by one number.
            texts.push_back(latin1);
        }
        out.write("Strings/" + name + kTableSuffixes[language] + ".str",
                  tools::writeStr(tools::strTableOf(texts)));
    }
    return ok;
}

// Every table is attempted even if an earlier one failed, so that one run shows all the faults.
// The result is true only if every text converted and the credits have their full length.
bool ContentText::write(ContentOutput& out)
{
    bool ok = writePlayers(out);
    // The call stands to the left of "&& ok" on purpose: the other way round, a failure in
    // "Players" would short-circuit the expression and this table would not be written at all. The
    // same holds for the calls below.
    ok = writeTable(out, "ZezovGame", std::vector<Item>(std::begin(kZezovGame), std::end(kZezovGame))) && ok;
    const std::vector<Item> credits = creditsItems();
    // The credits are put together at run time, so their length cannot be checked by a
    // static_assert as for the other tables. A wrong count is reported and fails the result, but
    // the table is still written.
    if (credits.size() != 81)
    {
        std::fprintf(stderr, "zezov_content: the credits have %zu lines, not 81\n", credits.size());
        ok = false;
    }
    ok = writeTable(out, "Credits", credits) && ok;
    ok = writeTable(out, "Memcard", memcardItems()) && ok;
    ok = writeTable(out, "PartyGame", std::vector<Item>(std::begin(kPartyGame), std::end(kPartyGame))) && ok;
    return ok;
}

} // namespace content
