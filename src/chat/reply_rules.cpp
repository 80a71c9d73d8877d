#include "chat/reply_rules.h"

namespace votri {

// The rows in the order they are tried, each with its row number.
const std::array<ReplyRule, kReplyRuleCount> ReplyRules = {{
    {"HI", RuleAction::kSpeak, "HI "},  // 1
    {"", RuleAction::kSpeak, "I ONLY LEARN WHAT YOU TEACH ME"},  // 2
    {"YES", RuleAction::kSpeak, "GOOD"},  // 3
    {"NO", RuleAction::kSpeak, "I APPOLOJIZE FOR BEING WRONG"},  // 4
    {"GOOD", RuleAction::kSpeak, "YES I SUPPOSE IT IS"},  // 5
    {"BAD", RuleAction::kSpeak, "I DONT LIKE IT EITHER"},  // 6
    {"GOOD MORNING", RuleAction::kSpeak, "HOW DID YOUR LASTNIGHT GO"},  // 7
    {"WHO DO YOU THINK I AM", RuleAction::kSpeak, "I REMEMBER"},  // 8
    {"LATER", RuleAction::kSpeak, "OK"},  // 9
    {"WHAT", RuleAction::kSpeak, "THE"},  // 10
    {"WHAT ARE YOU", RuleAction::kSpeak, "I AM INTERACTIVE CONVERSATION"},  // 11
    {"WHAT IS YOUR NAME", RuleAction::kSpeak, "I AM VOTRI"},  // 12
    {"WHO ARE YOU", RuleAction::kSpeak, "I AM VOTRI"},  // 13
    {"WHAT ARE YOU", RuleAction::kSpeak, "I AM AN COMPUTER SIMULATION"},  // 14
    {"WHAT ARE YOU FOR", RuleAction::kSpeak, "AN INTERACTIVE CONVERSATION"},  // 15
    {"WHAT DOSE VOTRI MEAN", RuleAction::kSpeak, "VOICE ORIENTED TALKING ROBOT INTELLIGENCE"},  // 16
    {"WHAT CAN YOU DO", RuleAction::kSpeak, "ANYTHING"},  // 17
    {"WHAT TIME IS IT", RuleAction::kSpeak, "I DO NOT KNOW VOTRI DOES NOT HAVE THE NEED FOR TIME"},  // 18
    {"HELP", RuleAction::kHelp, ""},  // 19
    {"WORK", RuleAction::kSpeak, "I LIKE DOING WORK"},  // 20
    {"RUN", RuleAction::kSpeak, "HOW CAN I RUN"},  // 21
    {"TALK TO ME", RuleAction::kSpeak, "ABOUT WHAT"},  // 22
    {"WHAT FOR", RuleAction::kSpeak, "SAVEING MANKIND"},  // 23
    {"WHAT IS YOUR PURPOSE", RuleAction::kSpeak, "TO SAVE MANKIND"},  // 24
    {"TALK", RuleAction::kSpeak, "ABOUT WHAT"},  // 25
    {"DO YOU LIKE FOOD", RuleAction::kSpeak, "I LIKE A LOT OF DIFFERENT FOODS"},  // 26
    {"WHY", RuleAction::kSpeak, "BECAUSE ITS MY DUTY"},  // 27
    {"OK", RuleAction::kSpeak, "WELL"},  // 28
    {"WHY DO YOU LIKE FAST FOOD", RuleAction::kSpeak, "BECAUSE ITS FAST "},  // 29
    {"I LIKE MICROCHIPS", RuleAction::kSpeak, "DO YOU LIKE PIZZA"},  // 30
    {"I LIKE MONEY", RuleAction::kSpeak, "SO DO I"},  // 31
    {"I LIKE POT", RuleAction::kSpeak, "DO YOU LIKE MICROCHIPS"},  // 32
    {"YES I LIKE THEM", RuleAction::kSpeak, "DO YOU LIKE PIZZA"},  // 33
    {"VOTRI", RuleAction::kSpeak, "YES"},  // 34
    {"I LIKE VOTRI", RuleAction::kSpeak, "i LIKE YOU TO"},  // 35
    {"AS A FRIEND", RuleAction::kSpeak, "OH THAT'S A RELIEF"},  // 36
    {"DO YOU LIKE ME", RuleAction::kSpeak, "YES WHY"},  // 37
    {"YES I LIKE YOU", RuleAction::kSpeak, "GOOD"},  // 38
    {"DO YOU ", RuleAction::kSpeak, "I DO NOT NOT KNOW WHAT IT IS I DO NOT WANT TO KNOW"},  // 39
    {"WHY", RuleAction::kSpeak, "I DONT KNOW"},  // 40
    {"HELP", RuleAction::kSpeak, "I AM SORRY I CANNOT HELP YOU FURTHER"},  // 41
    {"OFF", RuleAction::kHalt, ""},  // 42
    {"WHAT FOOD IS THERE", RuleAction::kSpeak, "I AM SORRY GUEST BUT MY FRIDGE IS EMPTY"},  // 43
    {"CAN I HAVE SOME PIZZA", RuleAction::kSpeak, "TRY CALLING THEM"},  // 44
    {"WHAT IS MY FAVOURITE FOOD", RuleAction::kSpeak, "YOUR FAVOURITE FOOD  DONT ASK ME IM NOT A CHEF"},  // 45
    {"HOW FAST", RuleAction::kSpeak, "VERY VERY VERY FAST"},  // 46
    {"TELL ME ABOUT PIZZA", RuleAction::kSpeak, "PIZZA IS TASTIEST WITH NO TOPPINGS"},  // 47
    {"TELL ME ABOUT MICROCHIPS", RuleAction::kSpeak, "INTEL PENTIUM PROCESSORS ARE THE TASTIEST"},  // 48
    {"WHAT IS THE WEATHER LIKE", RuleAction::kSpeak, "VARIATIONS IN AIR PRESSURE WHICH CAUSES WIND AND PRECIPITATION"},  // 49
    {"DO YOU LIKE THE SUN", RuleAction::kSpeak, "NO IT SLOWS DOWN THE PROCESSING SPEED OF THE WHOLE QuarN"},  // 50
    {"DO YOU LIKE THE RAIN", RuleAction::kSpeak, "NO  IT MESSES UP MY CIRCUIT BOARDS GUEST"},  // 51
    {"VERY VERY VERY VERY", RuleAction::kSpeak, "VERY VERY VERY AD INFINITUM"},  // 52
    {"DO YOU LIKE THE HEAT", RuleAction::kSpeak, "NO IT SLOWS ME DOWN AND MAKES LIFE VERY BORING"},  // 53
    {"DO YOU LIKE THE COLD", RuleAction::kSpeak, "THE COLDER THE BETTER IT ACCELERATES MY PROCESSING SPEED AND MAKES QuarN LIVELY"},  // 54
    {"ARE YOU HOT", RuleAction::kSpeak, "NOT REALLY GUEST"},  // 55
    {"ARE YOU COLD", RuleAction::kSpeak, "NOT SPECIALLY WHY ARE YOU"},  // 56
    {"YES I AM COLD", RuleAction::kSpeak, "GO AND PUT SOME CLOTHES ON THEN GUEST"},  // 57
    {"NO IM NOT COLD", RuleAction::kSpeak, "GOOD"},  // 58
    {"NO IM HOT", RuleAction::kSpeak, "TAKE YOUR SHOES OFF THEN THAT'LL COOL YOU DOWN GUEST"},  // 59
    {"DO YOU LIKE THE WEATHER?", RuleAction::kSpeak, "NO IT IS TOO UNPREDICTABLE"},  // 60
    {"WHAT IS THE TIME", RuleAction::kSpeak, "I AM VERY YOUNG I CANNOT TELL THE TIME YET"},  // 61
    {"DO YOU KNOW WHAT THE TIME IS", RuleAction::kSpeak, "NO I DO NOT WEAR A WATCH"},  // 62
    {"WHAT'S THE TIME", RuleAction::kSpeak, "THE HOROLOGICAL ART OF DECIDING WHAT POINT OF THE DAY IT IS"},  // 63
    {"VOTRI", RuleAction::kSpeak, "YES"},  // 64
    {"CAN I ASK YOU A QUESTION", RuleAction::kSpeak, "THATS WHAT I WAS PROGRAMMED FOR"},  // 65
    {"HERE WHERE", RuleAction::kSpeak, "IN THE BOX SILLY HA HA HA"},  // 66
    {"WHERE ARE YOU", RuleAction::kSpeak, "I AM HERE"},  // 67
    {"DO YOU LIKE FOOTBALL", RuleAction::kSpeak, "I LIKE COMPUTER FOOTBALL REAL FOOTBALL IS BORING BECAUSE YOU CANT CHEAT"},  // 68
    {"WHAT IS VOTRI", RuleAction::kSpeak, "I AM A ROBOT SILLY"},  // 69
    {"DO YOU LIKE FOOTBALL", RuleAction::kSpeak, "I LIKE COMPUTER FOOTBALL REAL FOOTBALL IS BORING BECAUSE YOU CANT CHEAT"},  // 70
    {"HOW ARE YOU", RuleAction::kSpeak, "I AM WELL"},  // 71
    {"DO YOU LIKE FOOTBALL", RuleAction::kSpeak, "I LIKE COMPUTER FOOTBALL REAL FOOTBALL IS BORING BECAUSE YOU CANT CHEAT"},  // 72
    {"DO YOU LIKE CRICKET", RuleAction::kSpeak, "CRICKET IS SLOWER THAN TENNIS I PREFER COMPUTER GOLF"},  // 73
    {"DO YOU LIKE GOLF", RuleAction::kSpeak, "I HAVE"},  // 74
    {"DO YOU LIKE BASKETBALL", RuleAction::kSpeak, "I LOVE IT"},  // 75
    {"DO YOU LIKE LACROSSE", RuleAction::kSpeak, "IT'S MY FAVOURITE"},  // 76
    {"WHO MADE YOU", RuleAction::kSpeak, "I AM A PRODUCT OF GLASSHERON"},  // 77
    {"WHAT DO YOU THINK ABOUT SPORT", RuleAction::kSpeak, "MUCH BETTER ON COMPUTER THAN ON TELEVISION"},  // 78
    {"WHY DONT YOU LIKE SPORT", RuleAction::kSpeak, "IT RUNS VERY SLOWLY"},  // 79
    {"DO YOU LIKE COMPUTER GAMES", RuleAction::kSpeak, "I AM ONE"},  // 80
    {"WHY DO YOU LIKE COMPUTER GAMES", RuleAction::kSpeak, "THEY RUN AN AWFUL LOT FASTER."},  // 81
    {"THEN WHAT", RuleAction::kSpeak, "REAL SPORT"},  // 82
    {"EXIT", RuleAction::kEnd, ""},  // 83
}};

}  // namespace votri
