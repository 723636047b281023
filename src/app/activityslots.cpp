// The window's side of the activities: starting one from the menus, the stories, and the
// named slots, which reach the engine.
#include "app/mainwindow.h"

#include "activities/activityengine.h"
#include "app/menuwidget.h"
#include "widgets/sequencewidget.h"
#include "widgets/stageview.h"

// The menu and submenu choices are copied into the active ones before the engine starts with the
// third-level choice.
void MainWindow::startActivity()
{
    activeMenu = menuChoice;
    activeSubMenu = subMenuChoice;
    m_engine->start(subSubMenuChoice);
}

// The engine is reset first, then the story and fable entries are hidden; this is the same list
// that startStory hides.
void MainWindow::resetScreen()
{
    m_engine->reset();
    for (MenuWidget *entry :
         {storiesHeader, readMenu1, readMenu2, readMenu3, fablesHeader, readMenu4, readMenu5})
        entry->hide();
}

// Each of the five story slots opens the story of its own number through startStory.
void MainWindow::slotLeer1()
{
    startStory(1);
}

void MainWindow::slotLeer2()
{
    startStory(2);
}

void MainWindow::slotLeer3()
{
    startStory(3);
}

void MainWindow::slotLeer4()
{
    startStory(4);
}

void MainWindow::slotLeer5()
{
    startStory(5);
}

void MainWindow::startStory(int story)
{
    // Every story sets the active submenu to 14, whatever story number is opened.
    activeSubMenu = 14;
    for (MenuWidget *entry :
         {storiesHeader, readMenu1, readMenu2, readMenu3, fablesHeader, readMenu4, readMenu5})
        entry->hide();
    // The entries are already hidden when the engine opens the story.
    m_engine->openStory(story);
}

void MainWindow::slotRepeatWord()
{
    m_engine->repeat();
}

void MainWindow::slotToggleWord()
{
    // Passes the button's current selected state, so the engine follows what the button shows.
    m_engine->toggleWord(toggleWordButton->isSelected());
}

void MainWindow::slotImage()
{
    m_engine->showItemPicture();
}

void MainWindow::slotSign()
{
    // The same engine call serves slotSign with false and slotLips with true.
    m_engine->playItemVideo(false);
}

void MainWindow::slotLips()
{
    m_engine->playItemVideo(true);
}

void MainWindow::slotShowNextStep()
{
    // The step-by-step slots below each forward to one engine method and add nothing of their own.
    m_engine->space();
}

void MainWindow::slotPickLetter()
{
    m_engine->nextItem();
}

void MainWindow::slotLetter()
{
    m_engine->answerTypedLetter();
}

void MainWindow::slotPresentPickLetter()
{
    m_engine->presentItem();
}

void MainWindow::slotShowGuessWord()
{
    m_engine->revealWord();
}

void MainWindow::slotNextHighlight()
{
    m_engine->handsFrame();
}

void MainWindow::slotBottomLetter()
{
    m_engine->showBottomLetter();
}

void MainWindow::slotWord()
{
    m_engine->showWordStep();
}

void MainWindow::slotVideo()
{
    m_engine->showVideoStep();
}

void MainWindow::slotHandsSequence()
{
    m_engine->playItemHands();
}

void MainWindow::slotFluSequence()
{
    m_engine->playItemFlus();
}

void MainWindow::slotHand()
{
    m_engine->showHandPicture();
}

void MainWindow::slotHideLetter(int position)
{
    // The position comes from the signal unchanged.
    m_engine->hideItemLetter(position);
}
